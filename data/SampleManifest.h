#pragma once
// The text source of a sample project: blocks "[kind name]" (or "[kind]") followed by
// "Key = Value" lines; ";" starts a comment line. A key may repeat (Parameter).
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class SampleManifest {
public:
    struct Block {
        QString kind;
        QStringList names;  // the words after the kind
        std::vector<std::pair<QString, QString>> entries;
        QString value(const QString& key) const;
        QStringList values(const QString& key) const;
    };

    // 53 when the file cannot be read, 321 for a line outside the grammar.
    static SampleManifest read(const QString& path);
    const std::vector<Block>& blocks() const { return m_blocks; }
    std::vector<const Block*> blocksOf(const QString& kind) const;
    // The folder the manifest lies in, with a trailing "/".
    const QString& folder() const { return m_folder; }

private:
    std::vector<Block> m_blocks;
    QString m_folder;
};
