/*
 * Parses a sample manifest into blocks of key and value pairs and answers lookups on them. read()
 * goes through the file line by line: a bracketed line opens a block, and a pair goes to the block
 * opened last. Blocks and pairs keep their file order, and lookups compare kinds and keys without
 * regard to case.
 */
#include "SampleManifest.h"

#include "platform/ui/Error.h"

#include <QFile>
#include <QFileInfo>

// The first match wins when a key repeats; a missing key gives an empty string.
QString SampleManifest::Block::value(const QString& key) const {
    for (const auto& [k, v] : entries)
        if (k.compare(key, Qt::CaseInsensitive) == 0) return v;
    return QString();
}

QStringList SampleManifest::Block::values(const QString& key) const {
    QStringList out;
    for (const auto& [k, v] : entries)
        if (k.compare(key, Qt::CaseInsensitive) == 0) out << v;
    return out;
}

SampleManifest SampleManifest::read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Error(platform::err::FileNotFound, QStringLiteral("SampleManifest.read"), QStringLiteral("Cannot read ") + path);
    SampleManifest m;
    m.m_folder = QFileInfo(path).absolutePath() + QLatin1Char('/');
    int lineNo = 0;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        ++lineNo;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // "[table Main Log]" gives the kind "table" and the names "Main" and "Log".
            QStringList words = line.mid(1, line.size() - 2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            Block b;
            b.kind = words.takeFirst();
            b.names = words;
            m.m_blocks.push_back(std::move(b));
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Below 1 covers a missing "=" (-1) and an empty key (0); back() further down needs an
        // open block.
        if (eq < 1 || m.m_blocks.empty())
            throw platform::Error(platform::err::InvalidFileFormat, QStringLiteral("SampleManifest.read"),
                                  QStringLiteral("%1, line %2: not a key and a value").arg(path).arg(lineNo));
        // Only the first "=" splits: "Filter = a=b" gives "Filter" and "a=b".
        m.m_blocks.back().entries.emplace_back(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return m;
}

std::vector<const SampleManifest::Block*> SampleManifest::blocksOf(const QString& kind) const {
    // The pointers lead into m_blocks, so they must not outlive the manifest.
    std::vector<const Block*> out;
    for (const Block& b : m_blocks)
        if (b.kind.compare(kind, Qt::CaseInsensitive) == 0) out.push_back(&b);
    return out;
}
