#pragma once
// A picture shown at its natural size from the bytes of a picture file: an animated GIF plays
// through QMovie, every other format Qt reads stands still.
#include <QByteArray>
#include <QLabel>
#include <memory>

class QBuffer;
class QMovie;

namespace platform::pictures {

class AnimatedPicture : public QLabel {
    Q_OBJECT
public:
    explicit AnimatedPicture(QWidget* parent = nullptr);
    ~AnimatedPicture() override;

    // Takes the data of a picture file; data that no reader understands raises 321 and leaves
    // the control empty.
    void SetData(const QByteArray& data);
    // Drops the picture.
    void Clear();

    // Size of the picture in pixels (0 without one).
    int PictureWidth() const;
    int PictureHeight() const;
    bool IsAnimated() const { return m_movie != nullptr; }

    // Shows the picture; an animation starts from its first frame.
    void Play();
    // Shows the picture standing still: an animation at its first frame.
    void ShowStill();
    void Stop();
    bool IsPlaying() const;

private:
    QByteArray m_data;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QMovie> m_movie;
    QSize m_size;
};

}  // namespace platform::pictures
