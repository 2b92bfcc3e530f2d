// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

// The secret every address of the watch page carries: whoever holds it may
// look, nobody else.
class AccessToken
{
public:
    // Bytes of randomness in a token: 128 bits.
    static constexpr int bytes = 16;

    AccessToken() = delete;

    // A fresh token from the system's cryptographic generator, as lower-case hex.
    static QByteArray generate();
    // Whether `given` is `expected`, in a time that does not depend on where
    // they first differ; an empty `expected` matches nothing.
    static bool matches(const QByteArray &given, const QByteArray &expected);
    // A token as generate() writes them; a kept token read back from the
    // settings is used only when it is one.
    static bool isWellFormed(const QByteArray &token);
};
