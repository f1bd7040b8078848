/*
 * Moves a resource list text into a two-column grid and back. The grid is driven by dispatch ids
 * alone: row and column are set first, and the text property then refers to that cell. Filling and
 * reading therefore both move the grid's current cell. The server path placeholder stands in for
 * an empty location in either direction.
 */
#include "store/ResourceGrid.h"

#include "platform/automation/IDispatchById.h"
#include "platform/vellumkit/VellumUtility.h"

namespace GlobalRoutines {
namespace {

// The grid's dispatch ids.
constexpr std::int32_t kAction = 1, kCol = 22, kMaxRows = 34, kRow = 102, kText = -517;
constexpr std::int32_t kClearText = 12;
const QString kServerPath = QStringLiteral("%(_ServerPath)");

void put(automation::IDispatchById& grid, std::int32_t id, automation::Variant value) {
    std::vector<automation::Variant> args{std::move(value)};
    grid.invoke(id, automation::Invoke::Put, args);
}

automation::Variant get(automation::IDispatchById& grid, std::int32_t id) {
    std::vector<automation::Variant> args;
    return grid.invoke(id, automation::Invoke::Get, args);
}

// The row and column must be put before the text is read, and the grid stays on this cell
// afterwards.
QString cellText(automation::IDispatchById& grid, int col, int row) {
    put(grid, kRow, std::int32_t{row});
    put(grid, kCol, std::int32_t{col});
    return automation::toString(get(grid, kText));
}

}  // namespace

void FillResourceGrid(automation::IDispatchById& grid, const QString& resources) {
    using vellumkit::VellumUtility;
    put(grid, kCol, std::int32_t{-1});
    put(grid, kRow, std::int32_t{-1});
    put(grid, kAction, kClearText);
    const QString sep = QStringLiteral(";");
    const int count = VellumUtility::FieldCount(resources, sep);
    // Entries and grid rows both count from 1. "a.gif|img;b.gif" puts "a.gif" and "img" into row
    // 1, and "b.gif" with the placeholder into row 2.
    for (int i = 1; i <= count; ++i) {
        const QString entry = VellumUtility::Field(resources, i, sep);
        const QString name = VellumUtility::Field(entry, 1, QStringLiteral("|"));
        const QString location = VellumUtility::Field(entry, 2, QStringLiteral("|"));
        put(grid, kRow, std::int32_t{i});
        put(grid, kCol, std::int32_t{1});
        put(grid, kText, name);
        put(grid, kCol, std::int32_t{2});
        put(grid, kText, location.isEmpty() ? kServerPath : location);
    }
}

QString GetResourceGridText(automation::IDispatchById& grid) {
    const int rows = automation::toInt32(get(grid, kMaxRows));
    QString result;
    for (int r = 1; r <= rows; ++r) {
        const QString name = cellText(grid, 1, r);
        // Rows without a name are dropped even if they hold a location, so gaps in the grid close
        // up in the text.
        if (name.isEmpty()) continue;
        QString location = cellText(grid, 2, r);
        if (location.isEmpty()) {
            location = kServerPath;
        } else {
            // A slash or backslash right after the placeholder is removed: "%(_ServerPath)/img" is
            // stored as "%(_ServerPath)img".
            location.replace(kServerPath + QLatin1Char('\\'), kServerPath);
            location.replace(kServerPath + QLatin1Char('/'), kServerPath);
        }
        if (!result.isEmpty()) result += QLatin1Char(';');
        result += name + QLatin1Char('|') + location;
    }
    return result;
}

}  // namespace GlobalRoutines
