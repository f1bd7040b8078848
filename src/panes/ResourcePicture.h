#pragma once
// The resource pane's picture control: shows a picture handed over as the bytes of its file, at
// its natural size, plays an animated one, and tells the picture's size in pixels.
#include <QBuffer>
#include <QByteArray>
#include <QLabel>
#include <QSize>
#include <memory>

class QMovie;

namespace panes {

class ResourcePicture : public QLabel {
public:
    explicit ResourcePicture(QWidget* parent = nullptr);
    ~ResourcePicture() override;

    // False, and nothing shown, when the bytes are no picture.
    bool ShowPicture(const QByteArray& data, QSize& size);
    void ClearPicture();
    // The animation played, or null for a still picture.
    QMovie* Animation() const { return m_movie.get(); }

private:
    QByteArray m_data;
    QBuffer m_buffer;
    std::unique_ptr<QMovie> m_movie;
};

}  // namespace panes
