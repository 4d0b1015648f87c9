#pragma once
// The image chooser: the name chooser with "&Preview" (control 1002) and a preview area.
// Preview answers like OK but closes with PROMPT_PREVIEW; the caller loads the chosen image and
// opens the chooser again with it as the request's preview and the choice as initial index.

#include "CNameListDlg.h"

class CImagePreview;

class CImageListDlg : public CNameListDlg {
    Q_OBJECT
public:
    explicit CImageListDlg(const ImageListRequest& request, QWidget* parent = nullptr);

    CImagePreview* Preview() const { return m_preview; }

private:
    CImagePreview* m_preview = nullptr;
};
