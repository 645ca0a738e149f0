// Draws the default cover picture, data/images/cover.jpg: an abstract night
// sky of disc grooves and soft light, dark enough that the cover's green,
// yellow and white texts stand out on it. Deterministic, so the picture can
// be drawn again and compared. Run by hand: velomar-cover-art OUT.jpg
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// The cover's shape, 126 by 121 millimetres, at ten pixels per millimetre.
constexpr int kWidth = 1260;
constexpr int kHeight = 1210;
constexpr int kJpegQuality = 88;

struct Glow {
    double x;
    double y;
    double radius;
    QColor colour;
};

void PaintSky(QPainter& painter)
{
    QLinearGradient sky(0, 0, kWidth * 0.3, kHeight);
    sky.setColorAt(0.0, QColor(12, 22, 48));
    sky.setColorAt(0.55, QColor(22, 34, 78));
    sky.setColorAt(1.0, QColor(40, 18, 60));
    painter.fillRect(0, 0, kWidth, kHeight, sky);
}

void PaintGlows(QPainter& painter)
{
    const std::array<Glow, 4> glows{{{0.82, 0.22, 0.42, QColor(60, 140, 200, 110)},
                                     {0.18, 0.78, 0.50, QColor(150, 60, 170, 90)},
                                     {0.70, 0.86, 0.30, QColor(220, 120, 60, 70)},
                                     {0.40, 0.35, 0.25, QColor(60, 180, 150, 50)}}};
    for (const auto& glow : glows) {
        const QPointF centre(glow.x * kWidth, glow.y * kHeight);
        QRadialGradient light(centre, glow.radius * kWidth);
        light.setColorAt(0.0, glow.colour);
        light.setColorAt(1.0, QColor(glow.colour.red(), glow.colour.green(), glow.colour.blue(), 0));
        painter.setBrush(light);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(centre, glow.radius * kWidth, glow.radius * kWidth);
    }
}

// Grooves of a disc whose centre lies off the lower right, each a slightly
// different shade, like light on a pressed record.
void PaintGrooves(QPainter& painter)
{
    const QPointF centre(kWidth * 1.05, kHeight * 1.1);
    for (int groove = 0; groove < 90; ++groove) {
        const double radius = 260.0 + groove * 13.0;
        const double shade = 0.5 + 0.5 * std::sin(groove * 0.37);
        QPen pen(QColor(140 + static_cast<int>(shade * 80), 170 + static_cast<int>(shade * 60), 230,
                        18 + static_cast<int>(shade * 40)));
        pen.setWidthF(1.5 + shade * 2.5);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, radius, radius);
    }
}

void PaintStars(QPainter& painter)
{
    // A fixed linear congruential sequence: the same stars every time.
    std::uint32_t seed = 20261213u;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
    };
    painter.setPen(Qt::NoPen);
    for (int star = 0; star < 260; ++star) {
        const double x = next() * kWidth;
        const double y = next() * kHeight * 0.9;
        const double size = 0.8 + next() * 2.2;
        painter.setBrush(QColor(255, 250, 235, 60 + static_cast<int>(next() * 150)));
        painter.drawEllipse(QPointF(x, y), size, size);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velomar-cover-art OUT.jpg\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintSky(painter);
    PaintGlows(painter);
    PaintGrooves(painter);
    PaintStars(painter);
    painter.end();
    if (!picture.save(QString::fromLocal8Bit(argv[1]), "JPEG", kJpegQuality)) {
        std::fprintf(stderr, "velomar-cover-art: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
