#pragma once
// The content of an external resource file. The data of the resource (Blob) is kept as the
// bytes it was stored with: pictures and other files pass through unchanged.
#include <QByteArray>
#include <QString>
#include <cstdint>

struct ResourceFileRecord {
    QString Header;
    QString Name;
    QString Comment;
    QString CommentRTF;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    QString Tooltip;
    QString Location;
    QString Type;
    bool ImageIsExternal = false;
    QByteArray Blob;
    // The header matched and every field was read.
    bool bValid = false;

    bool operator==(const ResourceFileRecord&) const = default;
};
