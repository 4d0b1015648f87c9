#pragma once
// The image chooser's preview area (control 1007, 64 by 64 dialog units). It shows bitmap 148
// with its grey shades drawn in the current palette's 3D colours until an image is handed over;
// the image, converted once when first painted, is stretched over the whole area.

#include "platform/CPrompter.h"

#include <QImage>
#include <QWidget>

#include <optional>

class CImagePreview : public QWidget {
    Q_OBJECT
public:
    explicit CImagePreview(QWidget* parent = nullptr);

    // An image whose pixel count does not match its rows leaves the area empty (button face).
    void SetImage(PreviewImage image);
    // The picture painted now (converting a handed-over image first); null when empty.
    const QImage& Picture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void LoadResourceBitmap();

    QImage m_picture;
    std::optional<PreviewImage> m_pending;
    bool m_showsResource = true;
};
