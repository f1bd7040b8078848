#pragma once
// The common controls' image list: an invisible control of a window holding keyed pictures
// of one size.
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <vector>

namespace commoncontrols {

class ImageList : public QObject {
    Q_OBJECT
public:
    explicit ImageList(QObject* parent = nullptr);

    // Image size in pixels; taken from the first picture added while not set.
    int ImageWidth() const { return m_width; }
    int ImageHeight() const { return m_height; }
    void setImageWidth(int px) { m_width = px; }
    void setImageHeight(int px) { m_height = px; }

    // ListImages: Count, Add (35602 for a key in use), Key(i) from 1 (35600 out of range),
    // Picture(key) (35601 for a missing key).
    int Count() const { return static_cast<int>(m_images.size()); }
    void Add(const QString& key, const QPixmap& picture);
    // Adds the picture of a file or resource: an SVG drawn at the list's image size (16 x 16
    // while none is set), any other picture as it is. A missing or unreadable one raises 53.
    void AddFromFile(const QString& key, const QString& path);
    QString Key(int index) const;
    QPixmap Picture(const QString& key) const;
    // The picture as the icon the list and tree items show, made once (35601 for a missing key).
    QIcon Icon(const QString& key) const;
    bool contains(const QString& key) const;

private:
    struct Image {
        QString key;
        QPixmap picture;
        QIcon icon;
    };
    const Image& image(const QString& key) const;
    std::vector<Image> m_images;
    QHash<QString, std::size_t> m_byKey;  // the place of each keyed picture
    int m_width = 0;
    int m_height = 0;
};

}  // namespace commoncontrols
