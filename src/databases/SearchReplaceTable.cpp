/*
 * Creates and fills a table of Id, Target and Replacement, taking one of two paths: SQL through a
 * prepared ODBC statement, or DAO objects for a file database. The table must be created before it
 * is filled, under the same name. On the DAO path, errors inside the field and index helpers are
 * replaced by ones with a fixed number and source that keep the description.
 */
#include "databases/SearchReplaceTable.h"

#include "databases/ContentDatabase.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Index.h"
#include "platform/dao/OdbcDatabase.h"
#include "platform/dao/TableDef.h"
#include "platform/odbc/OdbcConnection.h"
#include "platform/odbc/OdbcStatement.h"
#include "platform/ui/Error.h"

namespace databases {

namespace {

using platform::Error;

// Call it only from a catch block: it takes the description from the exception being handled, and
// outside a handler there is none.
[[noreturn]] void raise(int number, const char* source) {
    throw Error(number, QString::fromLatin1(source),
                platform::errorFromException(std::current_exception()).description());
}

}  // namespace

void MakeField(dao::TableDef& table, const QString& name, int type, int size, bool required,
               const QString& defaultValue, bool allowZeroLength, int attributes) {
    try {
        std::shared_ptr<dao::Field> field;
        // The size counts only for type 10 and the attributes only for type 4, while type 8
        // ignores the default. For types 10 and 12 the default is set even when it is empty.
        switch (type) {
        case 1:
            field = table.CreateField(name, type);
            if (!defaultValue.isEmpty()) field->setDefaultValue(defaultValue);
            break;
        case 4:
            field = table.CreateField(name, type);
            // Goes through toInt(), so "007" is stored as 7 and text that is no number as 0.
            if (!defaultValue.isEmpty()) field->setDefaultValue(QString::number(defaultValue.toInt()));
            if (attributes != 0) field->setAttributes(attributes);
            break;
        case 8:
            field = table.CreateField(name, type);
            break;
        case 10:
            field = table.CreateField(name, type, size);
            field->setAllowZeroLength(allowZeroLength);
            field->setDefaultValue(defaultValue);
            break;
        case 12:
            field = table.CreateField(name, type);
            field->setAllowZeroLength(allowZeroLength);
            field->setDefaultValue(defaultValue);
            break;
        default:
            // Caught by the handler below, so the caller sees number 63000 with this description,
            // not 3259.
            throw Error(3259, QStringLiteral("DAO.Field"), QStringLiteral("Invalid field data type."));
        }
        field->setRequired(required);
        table.AppendField(field);
    } catch (...) {
        raise(63000, "DatabaseStuff.MakeField");
    }
}

void MakeIndex(dao::Database& db, const QString& table, const QString& index, const QString& field, bool primary) {
    try {
        const auto definition = db.TableDefs(table);
        const auto made = definition->CreateIndex(index);
        made->setUnique(primary);
        made->setPrimary(primary);
        made->setFields(field);
        definition->AppendIndex(made);
    } catch (...) {
        raise(63001, "DatabaseStuff.MakeIndex");
    }
}

void MakeSearchReplaceTable(ContentDatabase& db, const QString& table) {
    db.masked([&] {
        if (db.isOdbc()) {
            // The names are quoted by the driver's rule; the numbers are the wizard's own.
            odbc::OdbcConnection& c = db.odbc()->connection();
            odbc::OdbcStatement st(c);
            // The multi-argument arg() replaces all markers in one pass, so a table name that
            // itself contains %2 is left as it is.
            st.Prepare(QStringLiteral("CREATE TABLE %1 (%2 INTEGER NOT NULL, %3 VARCHAR(255), %4 VARCHAR(255), "
                                      "CONSTRAINT %5 PRIMARY KEY (%2))")
                           .arg(c.Quoted(table), c.Quoted(QStringLiteral("Id")), c.Quoted(QStringLiteral("Target")),
                                c.Quoted(QStringLiteral("Replacement")), c.Quoted(QStringLiteral("IndexId"))));
            st.Execute();
            st.Close();
            // Leaves only the lambda; control goes back to masked().
            return;
        }
        dao::Database& file = *db.file();
        const auto definition = file.CreateTableDef(table);
        MakeField(*definition, QStringLiteral("Id"), 4, 0, true, QString(), false, 16);
        MakeField(*definition, QStringLiteral("Target"), 10, 255, false, QString(), true, 0);
        MakeField(*definition, QStringLiteral("Replacement"), 10, 255, false, QString(), true, 0);
        // The table has to be appended before the index is made, because MakeIndex looks it up in
        // the database by name.
        file.AppendTableDef(definition);
        MakeIndex(file, table, QStringLiteral("IndexId"), QStringLiteral("Id"), true);
    });
}

void FillSearchReplaceTable(ContentDatabase& db, const QString& table,
                            const std::vector<std::pair<QString, QString>>& pairs) {
    db.masked([&] {
        if (db.isOdbc()) {
            odbc::OdbcConnection& c = db.odbc()->connection();
            odbc::OdbcStatement st(c);
            st.Prepare(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                           .arg(c.Quoted(table), c.Quoted(QStringLiteral("Id")), c.Quoted(QStringLiteral("Target")),
                                c.Quoted(QStringLiteral("Replacement"))));
            // Ids count from 1 in the order of the pairs: three pairs get 1, 2 and 3.
            int id = 0;
            for (const auto& [target, replacement] : pairs) {
                // The statement is prepared once and run for each pair, and closed after each run
                // before it is executed again.
                st.Execute({++id, target, replacement});
                st.Close();
            }
            return;
        }
        // Id is not passed here, unlike in the ODBC branch, so its value is left to the database.
        for (const auto& [target, replacement] : pairs)
            db.file()->AddRow(table, {{QStringLiteral("Target"), target}, {QStringLiteral("Replacement"), replacement}});
    });
}

}  // namespace databases
