/*
 * Builds one set of test data in two forms, rows of a project and plain files, from the same
 * strings, so that a search of either meets the same text. The first call of instance() does all
 * the work and leaves the new project open in GlobalRoutines::objProject(), where the benchmarks
 * find it; later calls do not put it back if it was replaced. Both forms lie in one temporary
 * folder that is removed with the static object at program exit.
 */
#pragma once
// The project of the search benchmarks: 10,000 templates and 1,000 components of about 100 MB
// of code in all (1 to 200 KB each, CR LF line ends, some non-ASCII text), a word in 5 % of
// the objects; each object's code is also written out as a file of its own, for the peer
// tools. Made once per program run.
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/engine/EngineProject.h"
#include "store/ProjectObject.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <random>

namespace lvbench {

class SearchProject {
public:
    static constexpr int kTemplates = 10000;
    static constexpr int kComponents = 1000;
    // Not among the words of the pool, so its only places are those inserted on purpose. kCommon
    // is one of the pool's words and turns up throughout.
    static inline const QString kWord = QStringLiteral("Zephyrine");
    static inline const QString kCommon = QStringLiteral("table");

    static SearchProject& instance() {
        static SearchProject project;
        return project;
    }
    QString filesFolder() const { return m_dir.filePath(QStringLiteral("files")); }
    QString projectFile() const { return m_dir.filePath(QStringLiteral("search.lmd")); }
    qint64 bytes() const { return m_bytes; }

private:
    SearchProject() {
        // A fixed seed makes the generator give the same numbers in every run.
        std::mt19937 random(43);
        // A pool of lines to cut the objects from.
        const QStringList words = {"<td>",  "table", "{{Include}}", "value", "caf\u00e9", "Stra\u00dfe", "\u20ac",
                                   "</tr>", "row",   "print",       "&(x)",  "data",     "loop",          "\u00c4rger"};
        QString pool;
        // Lines of 3 to 14 words are added until the pool has at least 1,048,576 characters.
        while (pool.size() < (1 << 20)) {
            const int n = 3 + int(random() % 12);
            for (int i = 0; i < n; ++i) pool += words[random() % words.size()] + QLatin1Char(' ');
            pool += QLatin1String("\r\n");
        }
        auto& project = GlobalRoutines::objProject();
        project = std::make_shared<lvengine::EngineProject>();
        project->CreateProject(vellumkit::VellumFileName(projectFile()));
        QDir().mkpath(filesFolder());
        auto db = project->Database();
        db->Execute(QStringLiteral("BEGIN"), dao::dbSQLPassThrough);
        std::uniform_real_distribution<double> unit(0, 1);
        for (int i = 0; i < kTemplates + kComponents; ++i) {
            // The high power makes most objects small and a few large: 0.5 gives 1,024 characters,
            // 0.9 about 18,000 and values near 1 close to 204,800. The mean is about 9,300, which
            // over 11,000 objects comes to some 100 million.
            const qsizetype size = 1024 + qsizetype(199 * 1024 * std::pow(unit(random), 23.6));
            // The largest size is far below that of the pool, so the divisor stays positive.
            const qsizetype from = qsizetype(random() % quint32(pool.size() - size));
            QString code = pool.mid(from, size);
            // Picks 550 of the 11,000 objects and puts the word in three times each, so a search
            // can find at most 1,650.
            if (i % 20 == 7)
                for (int k = 0; k < 3; ++k) code.insert(qsizetype(random() % quint32(code.size())), kWord + QLatin1Char(' '));
            // Counted after the insertions and in UTF-8, where the accented letters and the euro
            // sign take more than one byte, so the sum equals what the files hold.
            m_bytes += code.toUtf8().size();
            // i runs on through both kinds, so the components are named Component10000 to
            // Component10999.
            const bool component = i >= kTemplates;
            if (component)
                db->Execute(QStringLiteral("INSERT INTO Components (Name, Code, Comment, UserName, UserProcessId) "
                                           "VALUES (?, ?, '', '', '')"),
                            dao::dbSQLPassThrough, {QStringLiteral("Component%1").arg(i), code});
            else
                db->Execute(QStringLiteral("INSERT INTO Templates (Name, Type, Code, Comment, Filename, Path, "
                                           "UseDefaultExtension, UserName, UserProcessId) VALUES (?, ?, ?, '', ?, '', 1, '', '')"),
                            dao::dbSQLPassThrough, {QStringLiteral("Page%1").arg(i), i % 10 == 3 ? 1 : 0, code,
                                                    QStringLiteral("page%1").arg(i)});
            QFile file(QDir(filesFolder()).filePath(QStringLiteral("object%1.txt").arg(i)));
            // Opened without the Text flag, so the CR LF line ends are written as they are.
            if (file.open(QIODevice::WriteOnly)) file.write(code.toUtf8());
        }
        db->Execute(QStringLiteral("COMMIT"), dao::dbSQLPassThrough);
    }

    // Constructed before the constructor's body runs, which needs its path for the project and the
    // files.
    QTemporaryDir m_dir;
    qint64 m_bytes = 0;
};

}  // namespace lvbench
