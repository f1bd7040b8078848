#pragma once
// The layout of the project database: every table with its fields in order and its
// indexes, the settings rows of a new project, and the steps that bring an older layout
// up to the current one. Statements follow the DAO layer's schema conventions, so its
// recordsets see counters, Booleans, texts and memos as they expect.
#include <QString>
#include <QStringList>
#include <vector>

namespace lvengine {

class ProjectSchema {
public:
    // The layout version this build writes ("SchemaVersion").
    static constexpr int kVersion = 2;
    // "LMVD", the file's application id.
    static constexpr int kApplicationId = 0x4C4D5644;

    enum class Type { Counter, Long, Boolean, Text, PathText, Memo, Binary, Date };
    struct Column {
        QString name;
        Type type;
        QString defaultSql;  // "" takes the type's default
    };
    struct Index {
        QString name;
        QStringList columns;
        bool unique = false;
    };
    struct Table {
        QString name;
        std::vector<Column> columns;
        std::vector<Index> indexes;
    };

    // Every table of the current layout, in creation order.
    static const std::vector<Table>& Tables();
    static const Table* table(const QString& name);

    // CREATE TABLE and CREATE INDEX statements of one table.
    static QStringList createStatements(const Table& table);
    // The SQL declaration of one column (for ALTER TABLE ... ADD COLUMN too).
    static QString columnDeclaration(const Column& column);

    // Settings rows of a new project, in order: key and value.
    static std::vector<std::pair<QString, QString>> initialSettings();

    // The statements that take a file from version `from` to `from + 1`.
    static QStringList upgradeStatements(int from);
};

}  // namespace lvengine
