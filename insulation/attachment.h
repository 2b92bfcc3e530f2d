// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// A picture or a document kept with a register item or a test. Its bytes
// are kept once, by their SHA-256, however many attach them.
struct Attachment
{
    // The numbers the journal and the team server keep.
    enum class Owner { Item = 1, Test = 2 };
    enum class Kind { Picture = 1, Document = 2 };

    // The same on every laptop: made from the owner and the bytes, so that
    // the same file attached to the same owner twice is one attachment.
    QString uuid;
    Owner owner = Owner::Item;
    // The item's or the test's uuid.
    QString ownerUuid;
    QString hash;
    QString fileName;
    QString caption;
    Kind kind = Kind::Picture;
    QString mediaType;
    qint64 size = 0;
    qint64 addedMs = 0;

    bool isPicture() const { return kind == Kind::Picture; }
};
