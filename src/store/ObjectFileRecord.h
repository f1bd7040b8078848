#pragma once
// The content of an external object file (a template, publication script or component)
// as the reader hands it over. A fresh record has empty texts, zero numbers, false flags.
#include <QString>
#include <cstdint>

struct ObjectFileRecord {
    QString Header;
    QString Name;
    QString Code;
    QString Comment;
    QString CommentRTF;
    std::int32_t Type = 0;
    QString Parameters;
    bool RemoveTabCrLf = false;
    QString Description;
    QString CustomProperties;
    QString Resources;
    // The header matched and every field was read.
    bool bValid = false;
    std::int32_t DefaultSyntax = 0;
    bool IsSecure = false;

    bool operator==(const ObjectFileRecord&) const = default;
};
