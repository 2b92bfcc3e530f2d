// Copyright (c) 2026 The Tessra developers
// SPDX-License-Identifier: MIT
#include "util/imagefile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QImage refuse(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return QImage();
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

// A JPEG cut short still decodes, its missing rows painted grey: only its
// end marker after the last scan tells that it is whole. A thumbnail in
// its header ends with one of its own, before the picture's scan.
bool jpegIsWhole(const QByteArray &bytes)
{
    const int lastScan = bytes.lastIndexOf(QByteArray("\xFF\xDA", 2));
    return lastScan > 0 && bytes.lastIndexOf(QByteArray("\xFF\xD9", 2)) > lastScan;
}
} // namespace

QByteArray ImageFile::formatOf(const QByteArray &bytes)
{
    if (bytes.startsWith(QByteArray("\xFF\xD8\xFF", 3)))
        return QByteArrayLiteral("jpeg");
    if (bytes.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
        return QByteArrayLiteral("png");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QByteArrayLiteral("gif");
    if (bytes.startsWith("BM"))
        return QByteArrayLiteral("bmp");
    return QByteArray();
}

QImage ImageFile::decode(const QByteArray &bytes, const QString &name, const Limits &limits, QString *error)
{
    if (bytes.size() > limits.maxBytes)
        return refuse(error, tr("%1 is larger than %2 MB.").arg(name, megabytes(limits.maxBytes)));
    const QByteArray format = formatOf(bytes);
    if (format.isEmpty())
        return refuse(error, tr("%1 is no picture Tessra can read.").arg(name));
    if (format == "jpeg" && !jpegIsWhole(bytes))
        return refuse(error, tr("%1 is damaged: it ends before the picture does.").arg(name));
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return decodeFrom(&buffer, name, limits, error, format);
}

// The header is read first: its size decides whether the pixels are
// decoded at all. Qt 5 has no allocation limit of its own, so the pixel
// limit is the only guard against a header that lies; a Qt that has one
// gets the same bound there too.
QImage ImageFile::decodeFrom(QIODevice *device, const QString &name, const Limits &limits, QString *error,
                             const QByteArray &format)
{
    QImageReader reader(device, format);
    reader.setAutoTransform(true);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    reader.setAllocationLimit(int(qMax<qint64>(1, limits.maxPixels * 4 / (1024 * 1024))));
#endif
    const QSize size = reader.size();
    if (!size.isValid())
        return refuse(error, tr("%1 is no picture Tessra can read.").arg(name));
    if (qint64(size.width()) * size.height() > limits.maxPixels)
        return refuse(error, tr("%1 has more than %2 million pixels.").arg(name).arg(limits.maxPixels / 1000000));
    if (limits.fitInto.isValid() && (size.width() > limits.fitInto.width() || size.height() > limits.fitInto.height()))
        reader.setScaledSize(size.scaled(limits.fitInto, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return refuse(error, tr("%1 is damaged: %2").arg(name, reader.errorString()));
    return image;
}

// Opened without blocking and checked on the open file itself, so that a
// pipe put in the file's place after a look at its name cannot hang the read.
QImage ImageFile::read(const QString &fileName, const Limits &limits, QString *error)
{
    const int descriptor = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return refuse(error, tr("%1 cannot be read.").arg(QDir::toNativeSeparators(fileName)));
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return refuse(error, tr("%1 cannot be read.").arg(QDir::toNativeSeparators(fileName)));
    }
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return refuse(error, tr("%1 is no regular file.").arg(QDir::toNativeSeparators(fileName)));
    if (status.st_size > limits.maxBytes)
        return refuse(error, tr("%1 is larger than %2 MB.")
                                 .arg(QDir::toNativeSeparators(fileName), megabytes(limits.maxBytes)));

    return decodeFrom(&file, QDir::toNativeSeparators(fileName), limits, error);
}
