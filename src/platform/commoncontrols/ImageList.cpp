/*
 * Stores pictures in a vector in the order they are added and finds them through a hash from key
 * to position. AddFromFile only makes the pixmap and leaves the storing to Add. Pictures are not
 * removed or moved, which keeps the positions in the hash valid.
 */
#include "platform/commoncontrols/ImageList.h"

#include "platform/ui/Error.h"

#include <QPainter>
#include <QSvgRenderer>

namespace commoncontrols {

namespace {
const QString kSource = QStringLiteral("ImageList.ListImages");
}

ImageList::ImageList(QObject* parent) : QObject(parent) {}

void ImageList::Add(const QString& key, const QPixmap& picture) {
    // Pictures without a key may be added any number of times; they count and have an index, but
    // cannot be looked up.
    if (!key.isEmpty() && contains(key))
        throw platform::Error(platform::err::KeyNotUnique, kSource, QStringLiteral("Key is not unique in collection"));
    if (m_images.empty() && m_width == 0 && m_height == 0) {
        m_width = picture.width();
        m_height = picture.height();
    }
    // The size before push_back is the position the new picture is about to get.
    if (!key.isEmpty()) m_byKey.insert(key, m_images.size());
    m_images.push_back({key, picture, QIcon(picture)});
}

void ImageList::AddFromFile(const QString& key, const QString& path) {
    QPixmap picture;
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer svg(path);
        if (svg.isValid()) {
            // An SVG added first to a list without a size is drawn at 16 x 16, and Add then takes
            // that as the list's size.
            picture = QPixmap(m_width > 0 ? m_width : 16, m_height > 0 ? m_height : 16);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            svg.render(&painter);
        }
    } else {
        picture.load(path);
    }
    if (picture.isNull())
        throw platform::Error(platform::err::FileNotFound, kSource,
                              QStringLiteral("The picture \"%1\" is missing.").arg(key));
    Add(key, picture);
}

QString ImageList::Key(int index) const {
    if (index < 1 || index > Count())
        throw platform::Error(platform::err::IndexOutOfBounds, kSource, QStringLiteral("Index out of bounds"));
    return m_images[static_cast<std::size_t>(index - 1)].key;
}

bool ImageList::contains(const QString& key) const { return m_byKey.contains(key); }

// The reference points into the vector, so it holds only until the next Add; Picture and Icon
// return copies.
const ImageList::Image& ImageList::image(const QString& key) const {
    const auto at = m_byKey.constFind(key);
    if (at == m_byKey.cend())
        throw platform::Error(platform::err::ElementNotFound, kSource, QStringLiteral("Element not found"));
    return m_images[*at];
}

QPixmap ImageList::Picture(const QString& key) const { return image(key).picture; }

QIcon ImageList::Icon(const QString& key) const { return image(key).icon; }

}  // namespace commoncontrols
