#!/usr/bin/env python3
# Copyright (c) 2026 The Tessra developers
# SPDX-License-Identifier: MIT
"""Watches the live view in headless Chromium as a phone would.

  watchpage.py BASE_URL TOKEN [SCREENSHOT.png]

Exits 0 when the page is refused without the token, loads with it, follows
the meter's value, grows the curve of a running PI test and shows a verdict
when a test ends; 1 with the reason otherwise; 77 when Chromium or its
driver cannot be started here."""
import sys
import time
import urllib.error
import urllib.request

PATIENCE = 150  # seconds for each step: the demonstration meter runs a round in about a minute

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
except ImportError as error:
    print(f"skip: python3-selenium is missing ({error})")
    sys.exit(77)


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def wait_for(what, condition):
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    fail(f"gave up waiting: {what}")


def status_of(url):
    try:
        with urllib.request.urlopen(url, timeout=30) as response:
            return response.status, response.read()
    except urllib.error.HTTPError as error:
        return error.code, error.read()


def start_browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=412,915", "--no-first-run", "--disable-extensions"):
        options.add_argument(argument)
    try:
        return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    except Exception as error:  # no Chromium, or one that cannot start here
        print(f"skip: Chromium could not be started ({error})")
        sys.exit(77)


def main():
    base, token = sys.argv[1].rstrip("/"), sys.argv[2]
    shot = sys.argv[3] if len(sys.argv) > 3 else None

    status, body = status_of(base + "/")
    if status != 403 or body:
        fail(f"the page without the token answered {status} with {len(body)} bytes")

    browser = start_browser()
    try:
        browser.get(base + "/")
        if browser.find_elements(By.ID, "panel"):
            fail("the page without the token was shown")
        browser.get_log("browser")  # that refusal is no error of the page

        browser.get(f"{base}/?token={token}")
        value = lambda: browser.find_element(By.ID, "value").text
        first = wait_for("a reading on the panel", lambda: value() if value() not in ("", "–") else None)
        print(f"ok: the panel shows {first}")
        wait_for("the value to change", lambda: value() not in ("", "–", first))
        print(f"ok: the value changed to {value()}")

        def pi_points():
            title = browser.find_element(By.ID, "testTitle").text
            if " PI " not in f" {title} " or "·" not in title:
                return None
            points = int(browser.find_element(By.ID, "chart").get_attribute("data-points") or 0)
            return points if points > 0 and not browser.find_element(By.ID, "verdict").is_displayed() else None

        before = wait_for("a running PI test with a curve", pi_points)
        wait_for("the PI test's curve to grow", lambda: (pi_points() or 0) > before)
        print(f"ok: the PI test's curve grew from {before} points")

        verdict = wait_for("a verdict", lambda: browser.find_element(By.ID, "verdict").is_displayed()
                           and browser.find_element(By.ID, "outcome").text)
        print(f"ok: {verdict}")
        if not browser.find_elements(By.CSS_SELECTOR, "#tests tbody tr td"):
            fail("the last tests are not listed")
        if shot:
            browser.save_screenshot(shot)
        errors = [entry for entry in browser.get_log("browser") if entry.get("level") == "SEVERE"]
        if errors:
            fail(f"the page reported errors: {errors}")
    finally:
        browser.quit()
    print("ok: done")
    return 0


if __name__ == "__main__":
    sys.exit(main())
