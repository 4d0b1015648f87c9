#include "CImagePreview.h"

#include "CDialogControls.h"

#include <QEvent>
#include <QPainter>

#include <limits>
#include <utility>

inline constexpr int IMAGE_PREVIEW_CONTROL = 1007;
inline constexpr int PREVIEW_DIALOG_UNITS = 64;

CImagePreview::CImagePreview(QWidget* parent) : QWidget(parent) {
    CDialogControls::Name(this, IMAGE_PREVIEW_CONTROL);
    // Dialog units: a quarter of the average character width across, an eighth of the font
    // height down, so the area keeps its proportions to the text at any font size.
    QFontMetrics metrics = fontMetrics();
    int average = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    int width = (PREVIEW_DIALOG_UNITS * average / 52 + 2) / 4;
    int height = (PREVIEW_DIALOG_UNITS * metrics.height() + 4) / 8;
    setFixedSize(width, height);
    LoadResourceBitmap();
}

// The bitmap is drawn in four shades that stand for the 3D colours of the palette, so the
// picture sits on the dialog's own face colour in any theme.
void CImagePreview::LoadResourceBitmap() {
    CDialogControls::EnsureResources();
    QImage bitmap(QStringLiteral(":/dialogs/bitmap148.png"));
    bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
    const QPalette& colours = palette();
    const std::pair<QRgb, QRgb> shades[] = {
        {qRgb(0, 0, 0), colours.color(QPalette::ButtonText).rgb()},
        {qRgb(128, 128, 128), colours.color(QPalette::Dark).rgb()},
        {qRgb(192, 192, 192), colours.color(QPalette::Button).rgb()},
        {qRgb(255, 255, 255), colours.color(QPalette::Light).rgb()},
    };
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            for (const auto& [shade, colour] : shades) {
                if ((line[x] & RGB_MASK) == (shade & RGB_MASK)) {
                    line[x] = colour;
                    break;
                }
            }
        }
    }
    m_picture = bitmap;
    m_showsResource = true;
}

void CImagePreview::SetImage(PreviewImage image) {
    m_pending = std::move(image);
    m_picture = QImage();
    m_showsResource = false;
    update();
}

const QImage& CImagePreview::Picture() {
    if (m_pending) {
        const PreviewImage& image = *m_pending;
        bool sized = image.width > 0 && image.height > 0 &&
                     image.width <= std::numeric_limits<int>::max() / 3 &&
                     image.rgb.size() == static_cast<std::size_t>(image.width) *
                                             static_cast<std::size_t>(image.height) * 3;
        if (sized) {
            QImage rows(image.rgb.data(), image.width, image.height, image.width * 3,
                        QImage::Format_RGB888);
            m_picture = rows.copy();
        }
        m_pending.reset();
    }
    return m_picture;
}

void CImagePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QImage& picture = Picture();
    if (picture.isNull()) {
        painter.fillRect(rect(), palette().button());
        return;
    }
    // Plain pixel stretching, without smoothing, like the colour-on-colour stretch of a bitmap.
    painter.drawImage(rect(), picture);
}

void CImagePreview::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && m_showsResource) {
        LoadResourceBitmap();
        update();
    }
    QWidget::changeEvent(event);
}
