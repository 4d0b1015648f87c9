#include "gui/CApplication.h"

#include "gui/CMainWindow.h"
#include "gui/CQtPrompter.h"
#include "gui/CQtSettings.h"

#include <QSurfaceFormat>

#include <cstdlib>
#include <ctime>

CApplication::CApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setOrganizationName("Quorvane Animator");
    setApplicationName("Quorvane");
    // Unique names and level-of-detail tie-breaks draw from the C library's generator.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

void CApplication::SetDefaultSurfaceFormat() {
    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
}

int CApplication::Main(int argc, char** argv) {
    SetDefaultSurfaceFormat();
    CApplication application(argc, argv);
    CQtSettings settings;
    CQtPrompter prompter;
    CMainWindow window(prompter, settings);
    if (!window.IsCreated()) {
        return EXIT_FAILURE;
    }
    prompter.SetParentWidget(&window);
    window.show();
    return application.exec();
}
