#pragma once
// The texts the drop pop-ups of the code editor leave for the drop that showed them, made
// from the entry clicked and the project's tag delimiters.
#include "mainwindow/ISyntaxModule.h"

#include <functional>

namespace mainwindow::DropKeys {

// What a drop entry needs of the project: its tag delimiters, an HTML word in the case the
// syntax settings ask for, and a component's code and rich-text comment by its row id
// (nullopt-like empty function results when the row has gone).
struct Context {
    QString tagStart;
    QString tagEnd;
    std::function<QString(const QString&)> H;
    // found is False when the component's row has gone.
    std::function<QString(std::int32_t id, bool& found)> componentCode;
    std::function<QString(std::int32_t id, bool& found)> componentComment;
};

// Fills texts for the drop entry key (caption: the tool's caption); False for a key that is
// no drop entry.
bool Apply(const QString& key, const QString& caption, const Context& ctx, DropTexts& texts);

// The drop entries' keys.
const QStringList& Keys();

}  // namespace mainwindow::DropKeys
