// Draws an animated GIF from an SVG source:
//   lv_make_animation <source.svg> <output.gif> <milliseconds per frame>
// The groups with the ids "frame1", "frame2", ... are the frames, in the order of their
// numbers; each frame shows everything else of the drawing with its own group.
#include "platform/pictures/GifWriter.h"

#include <QDomDocument>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <cstdio>

namespace {

// Returns the exit code 1, so that main can report and leave in one statement; wrong usage exits
// with 2 instead.
int fail(const QString& text) {
    std::fprintf(stderr, "lv_make_animation: %s\n", qPrintable(text));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: lv_make_animation <source.svg> <output.gif> <milliseconds per frame>\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    bool numeric = false;
    // The whole argument must be a number: "80ms" clears the flag and is refused, as is 0.
    const int delay = QString::fromLocal8Bit(argv[3]).toInt(&numeric);
    if (!numeric || delay <= 0) return fail(QStringLiteral("the time per frame is no positive number"));

    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) return fail(source + QStringLiteral(": cannot be read"));
    QDomDocument document;
    QString error;
    if (!document.setContent(&file, &error)) return fail(source + QStringLiteral(": ") + error);

    // Numbers start at 1 and have no leading zero, so "frame10" counts but "frame0" and "frame01"
    // are ordinary groups shown in each frame.
    static const QRegularExpression frameId(QStringLiteral("^frame([1-9][0-9]*)$"));
    // The integer key puts frame10 after frame2, which sorting by the id text would not. Gaps are
    // allowed: frame1 and frame3 make two frames.
    QMap<int, QDomElement> groups;
    const QDomNodeList all = document.elementsByTagName(QStringLiteral("g"));
    for (int i = 0; i < all.size(); ++i) {
        const QDomElement group = all.at(i).toElement();
        const auto match = frameId.match(group.attribute(QStringLiteral("id")));
        if (match.hasMatch()) groups.insert(match.captured(1).toInt(), group);
    }
    if (groups.isEmpty()) return fail(source + QStringLiteral(": no group \"frame1\""));

    QList<QImage> frames;
    for (auto shown = groups.cbegin(); shown != groups.cend(); ++shown) {
        // A QDomElement refers to its node, so this changes the document itself. Each pass sets
        // every group in the map, which hides the one shown before: in the second of three passes
        // they get none, inline, none.
        for (auto group = groups.begin(); group != groups.end(); ++group)
            group->setAttribute(QStringLiteral("display"), group.key() == shown.key() ? QStringLiteral("inline") : QStringLiteral("none"));
        // The renderer parses the text when constructed, so each frame needs a new one made after
        // the attributes are set.
        QSvgRenderer renderer(document.toByteArray());
        if (!renderer.isValid()) return fail(source + QStringLiteral(": not a drawing"));
        QImage frame(renderer.defaultSize(), QImage::Format_RGB32);
        // A new QImage has undefined pixels and this format has no transparency, so the background
        // must be painted.
        frame.fill(Qt::white);
        QPainter painter(&frame);
        renderer.render(&painter);
        painter.end();
        frames << frame;
    }
    const QByteArray gif = platform::pictures::WriteAnimatedGif(frames, delay);
    QFile out(output);
    // The emptiness test comes first, so a failed encoding does not truncate an existing output
    // file; a short write counts as a failure too.
    if (gif.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(gif) != gif.size())
        return fail(output + QStringLiteral(": cannot be written"));
    return 0;
}
