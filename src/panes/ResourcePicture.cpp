/*
 * Shows a picture from its bytes, as a playing movie when it has several frames and as a still
 * pixmap otherwise. The movie reads through m_buffer from m_data, so both must stay unchanged
 * while it lives.
 */
#include "panes/ResourcePicture.h"

#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QPixmap>

namespace panes {

ResourcePicture::ResourcePicture(QWidget* parent) : QLabel(parent) { setAlignment(Qt::AlignLeft | Qt::AlignTop); }

ResourcePicture::~ResourcePicture() { ClearPicture(); }

bool ResourcePicture::ShowPicture(const QByteArray& data, QSize& size) {
    ClearPicture();
    m_data = data;
    QBuffer probe(&m_data);
    probe.open(QIODevice::ReadOnly);
    QImageReader reader(&probe);
    if (reader.supportsAnimation() && reader.imageCount() > 1) {
        m_buffer.setBuffer(&m_data);
        m_buffer.open(QIODevice::ReadOnly);
        m_movie = std::make_unique<QMovie>(&m_buffer);
        if (m_movie->isValid() && m_movie->jumpToFrame(0) && !m_movie->currentImage().isNull()) {
            size = m_movie->currentImage().size();
            setMovie(m_movie.get());
            resize(size);
            m_movie->start();
            return true;
        }
        // The movie gave no first frame; clearing also emptied m_data, so the bytes are set again
        // for the still attempt.
        ClearPicture();
        m_data = data;
    }
    const QImage image = QImage::fromData(m_data);
    if (image.isNull()) {
        ClearPicture();
        return false;
    }
    setPixmap(QPixmap::fromImage(image));
    resize(image.size());
    size = image.size();
    return true;
}

// Teardown runs from user to source: the label drops the movie before it is deleted, and only then
// are the buffer and bytes released.
void ResourcePicture::ClearPicture() {
    if (m_movie) m_movie->stop();
    clear();
    m_movie.reset();
    if (m_buffer.isOpen()) m_buffer.close();
    m_data.clear();
}

}  // namespace panes
