/*
 * Extends the name chooser with a preview button and a picture area, slotted into the two columns
 * the base constructor has already filled.
 */
#include "CImageListDlg.h"

#include "CDialogControls.h"
#include "CImagePreview.h"

#include <QPushButton>
#include <QVBoxLayout>

inline constexpr int IMAGE_LIST_PREVIEW_BUTTON = 1002;

CImageListDlg::CImageListDlg(const ImageListRequest& request, QWidget* parent)
    : CNameListDlg(request, parent) {
    QPushButton* preview =
        CDialogControls::Button(this, QStringLiteral("&Preview"), IMAGE_LIST_PREVIEW_BUTTON);
    connect(preview, &QPushButton::clicked, this, [this] { CloseWith(PROMPT_PREVIEW); });
    // Insert positions count what the base class put there: in the field column the combo box is 0
    // and its stretch 1, so the picture at 1 lands between them.
    ButtonColumn()->insertWidget(2, preview);

    m_preview = new CImagePreview(this);
    if (request.preview) {
        m_preview->SetImage(*request.preview);
    }
    FieldColumn()->insertWidget(1, m_preview, 0, Qt::AlignHCenter);
}
