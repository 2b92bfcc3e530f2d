// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "web/accesstoken.h"

#include <QRandomGenerator>

#include <array>

QByteArray AccessToken::generate()
{
    std::array<quint32, bytes / sizeof(quint32)> words{};
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    const QByteArray raw(reinterpret_cast<const char *>(words.data()), bytes);
    return raw.toHex();
}

bool AccessToken::matches(const QByteArray &given, const QByteArray &expected)
{
    if (expected.isEmpty())
        return false;
    // The length of a token is no secret; its characters are.
    unsigned char difference = given.size() == expected.size() ? 0 : 1;
    for (int i = 0; i < expected.size(); ++i) {
        const char g = i < given.size() ? given.at(i) : '\0';
        difference |= static_cast<unsigned char>(g ^ expected.at(i));
    }
    return difference == 0;
}

bool AccessToken::isWellFormed(const QByteArray &token)
{
    if (token.size() != 2 * bytes)
        return false;
    for (const char c : token) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}
