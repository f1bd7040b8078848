/*
 * Holds the bytes of a picture file and shows them in a label, through a movie when the format
 * animates and as a pixmap otherwise. Loading checks and stores the picture but displays nothing;
 * playing or showing it still puts it on the label and fits the label to its size. The movie reads
 * from a buffer owned beside it, so the two are made and dropped together.
 */
#include "platform/pictures/AnimatedPicture.h"

#include "platform/ui/Error.h"

#include <QBuffer>
#include <QImageReader>
#include <QMovie>
#include <QPixmap>

namespace platform::pictures {

AnimatedPicture::AnimatedPicture(QWidget* parent) : QLabel(parent) { setAlignment(Qt::AlignLeft | Qt::AlignTop); }

AnimatedPicture::~AnimatedPicture() { Clear(); }

void AnimatedPicture::SetData(const QByteArray& data) {
    Clear();
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    QImageReader reader(buffer.get());
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        throw Error(err::InvalidFileFormat, QStringLiteral("AnimatedPicture.SetData"), QStringLiteral("Invalid picture"));
    // Qt gives a count of 0 when the format cannot tell how many images it holds, so only an exact
    // 1 rules an animation out.
    const bool animated = reader.supportsAnimation() && reader.imageCount() != 1;
    // The reader has moved through the buffer; the movie has to start at its first byte.
    buffer->seek(0);
    m_data = data;
    m_size = size;
    if (animated) {
        m_buffer = std::move(buffer);
        m_movie = std::make_unique<QMovie>(m_buffer.get());
        m_movie->setCacheMode(QMovie::CacheAll);
    }
}

void AnimatedPicture::Clear() {
    Stop();
    QLabel::clear();
    // The movie goes before the buffer it reads from.
    m_movie.reset();
    m_buffer.reset();
    m_data.clear();
    m_size = QSize();
}

int AnimatedPicture::PictureWidth() const { return m_size.isValid() ? m_size.width() : 0; }

int AnimatedPicture::PictureHeight() const { return m_size.isValid() ? m_size.height() : 0; }

void AnimatedPicture::Play() {
    if (m_data.isEmpty()) return;
    if (m_movie) {
        setMovie(m_movie.get());
        m_movie->start();
    } else {
        QPixmap pixmap;
        pixmap.loadFromData(m_data);
        setPixmap(pixmap);
    }
    resize(m_size);
}

void AnimatedPicture::ShowStill() {
    if (m_data.isEmpty()) return;
    if (!m_movie) {
        Play();
        return;
    }
    m_movie->stop();
    setMovie(m_movie.get());
    m_movie->jumpToFrame(0);
    resize(m_size);
}

bool AnimatedPicture::IsPlaying() const { return m_movie && m_movie->state() == QMovie::Running; }

void AnimatedPicture::Stop() {
    if (m_movie) m_movie->stop();
}

}  // namespace platform::pictures
