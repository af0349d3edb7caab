// Draws Tarnik's pictures and its application icon. The shapes come from DejaVu Serif
// (Debian's fonts-dejavu-core), so that every run draws the same pixels.
//
//   drawart <resources folder> <scratch folder>
//
// writes the four pictures and the icon's 32-bit images (icons/tarnik-<size>.png) into the
// resources folder, and the icon's 256-colour images into the scratch folder, for icotool.

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextStream>

#include <QDir>
#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QColor darkRed(184, 0, 9);
const QColor accentRed(200, 0, 0);
const QColor yellow(255, 255, 0);
const QColor splashYellow(255, 253, 0); // the splash window's ground
const QColor orange(255, 150, 0);

// Pictures are drawn at twice their canvas size, so that they stay sharp at 200 %.
constexpr int density = 2;

QRawFont font(const QString &file, qreal pixelSize)
{
    QRawFont font(u"/usr/share/fonts/truetype/dejavu/"_s + file, pixelSize);
    if (!font.isValid())
        qFatal("Cannot read %s; install fonts-dejavu-core", qPrintable(file));
    return font;
}

// The outline of text, its box's top left at the origin.
QPainterPath outline(const QRawFont &font, const QString &text)
{
    QPainterPath path;
    qreal x = 0;
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        path.addPath(font.pathForGlyph(glyphs[i]).translated(x, 0));
        x += advances[i].x();
    }
    return path.translated(-path.boundingRect().topLeft());
}

// The hole inside the letter's loop: the smallest closed contour of its outline.
QPainterPath loopOf(const QPainterPath &letter)
{
    const QList<QPolygonF> contours = letter.toSubpathPolygons();
    const auto area = [](const QPolygonF &polygon) {
        return polygon.boundingRect().width() * polygon.boundingRect().height();
    };
    QPainterPath hole;
    hole.addPolygon(*std::ranges::min_element(contours, {}, area));
    return hole;
}

// A dark-red italic alpha filling box on bright yellow, the inside of its loop shaded from
// orange to yellow.
void drawAlphaOn(const QColor &ground, QPainter &painter, const QRectF &box)
{
    painter.fillRect(box, ground);
    QPainterPath letter = outline(font(u"DejaVuSerif-Italic.ttf"_s, 256), u"α"_s);
    const QRectF bounds = letter.boundingRect();
    const qreal scale
        = std::min(box.width() * 0.9 / bounds.width(), box.height() * 0.9 / bounds.height());
    QTransform place;
    place.translate(box.center().x() - bounds.width() * scale / 2,
                    box.center().y() - bounds.height() * scale / 2);
    place.scale(scale, scale);
    letter = place.map(letter);

    const QPainterPath loop = loopOf(letter);
    QLinearGradient shade(loop.boundingRect().topLeft(), loop.boundingRect().bottomRight());
    shade.setColorAt(0, orange);
    shade.setColorAt(1, yellow);
    painter.fillPath(loop, shade);
    painter.fillPath(letter, darkRed);
}

void drawAlpha(QPainter &painter, const QRectF &box)
{
    drawAlphaOn(yellow, painter, box);
}

// The same on the splash window's yellow, which it fills without a seam.
void drawSplashAlpha(QPainter &painter, const QRectF &box)
{
    drawAlphaOn(splashYellow, painter, box);
}

void drawWordmark(QPainter &painter, const QRectF &box)
{
    QPainterPath word = outline(font(u"DejaVuSerif-BoldItalic.ttf"_s, 256), u"Tarnik"_s);
    const QRectF bounds = word.boundingRect();
    const qreal scale
        = std::min(box.width() * 0.94 / bounds.width(), box.height() * 0.78 / bounds.height());
    QTransform place;
    place.translate(box.left() + (box.width() - bounds.width() * scale) / 2,
                    box.top() + box.height() * 0.04);
    place.scale(scale, scale);
    word = place.map(word);
    painter.fillPath(word, accentRed);
    // A rule under the word, in the alpha's yellow, ties the logo to the pictures beside it.
    const qreal y = word.boundingRect().bottom() + box.height() * 0.08;
    painter.fillRect(
        QRectF(word.boundingRect().left(), y, word.boundingRect().width(), box.height() * 0.08),
        QColor(255, 200, 0));
}

// A round help button: a question mark, white on the accent red, lit from above.
void drawQuestion(QPainter &painter, const QRectF &box)
{
    const qreal diameter = std::min(box.width(), box.height()) * 0.94;
    QRectF disc(0, 0, diameter, diameter);
    disc.moveCenter(box.center());
    QLinearGradient light(disc.topLeft(), disc.bottomLeft());
    light.setColorAt(0, QColor(232, 60, 50));
    light.setColorAt(1, QColor(150, 0, 0));
    painter.setPen(QPen(QColor(110, 0, 0), diameter * 0.04));
    painter.setBrush(light);
    painter.drawEllipse(
        disc.adjusted(diameter * 0.02, diameter * 0.02, -diameter * 0.02, -diameter * 0.02));

    QPainterPath mark = outline(font(u"DejaVuSans-Bold.ttf"_s, 256), u"?"_s);
    const qreal scale = diameter * 0.62 / mark.boundingRect().height();
    QTransform place;
    place.translate(disc.center().x() - mark.boundingRect().width() * scale / 2,
                    disc.center().y() - mark.boundingRect().height() * scale / 2);
    place.scale(scale, scale);
    painter.fillPath(place.map(mark), Qt::white);
}

void save(const QString &folder, const QString &name, QSize canvas,
          void (*draw)(QPainter &, const QRectF &))
{
    QImage image(canvas * density, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, QRectF(QPointF(), QSizeF(image.size())));
    painter.end();
    if (!image.save(folder + u'/' + name))
        qFatal("Cannot write %s", qPrintable(name));
}

// The icon: the alpha artwork, fully opaque, at exactly size × size pixels.
QImage icon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawAlpha(painter, QRectF(0, 0, size, size));
    return image;
}

// The same in 256 colours: the most frequent ones, every other pixel mapped to the nearest.
QImage iconIn256Colours(int size)
{
    const QImage full = icon(size);
    QHash<QRgb, int> uses;
    for (int y = 0; y < full.height(); ++y) {
        for (int x = 0; x < full.width(); ++x)
            ++uses[full.pixel(x, y)];
    }
    QList<QRgb> colours = uses.keys();
    std::ranges::sort(colours, [&uses](QRgb a, QRgb b) {
        return uses[a] != uses[b] ? uses[a] > uses[b] : a < b;
    });
    colours.resize(std::min<qsizetype>(colours.size(), 256));
    return full.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither);
}

void write(const QImage &image, const QString &path)
{
    if (!image.save(path))
        qFatal("Cannot write %s", qPrintable(path));
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        QTextStream(stderr) << "usage: drawart <resources folder> <scratch folder>\n";
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    const QDir scratch(QString::fromLocal8Bit(argv[2]));
    save(resources.path(), u"alphaBig2.png"_s, {150, 118}, drawSplashAlpha);
    save(resources.path(), u"alpha2.png"_s, {100, 80}, drawAlpha);
    save(resources.path(), u"Tarnik48.png"_s, {188, 49}, drawWordmark);
    save(resources.path(), u"Quest.png"_s, {39, 52}, drawQuestion);

    resources.mkpath(u"icons"_s);
    for (const int size : {16, 32, 48, 256})
        write(icon(size), resources.filePath(u"icons/tarnik-%1.png"_s.arg(size)));
    for (const int size : {16, 32, 48})
        write(iconIn256Colours(size), scratch.filePath(u"tarnik-%1-8bit.png"_s.arg(size)));
    return 0;
}
