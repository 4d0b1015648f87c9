#include "gui/CApplication.h"

#include "app/CMainFrame.h"
#include "gui/CMainWindow.h"
#include "gui/CQtPrompter.h"
#include "gui/CQtSettings.h"

#include <QSurfaceFormat>
#include <QTimer>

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

std::string CApplication::FileArgument(int argc, char** argv) {
    int first = argc > 1 && std::string(argv[1]) == "--" ? 2 : 1;
    return first < argc ? std::string(argv[first]) : std::string();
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
    // The toolkit has taken its own options out of argv by now. The file opens from the event
    // loop so that its questions come up over the shown window.
    std::string file = FileArgument(argc, argv);
    if (!file.empty()) {
        QTimer::singleShot(0, &window, [&window, file] { window.Frame().OpenDocumentFile(file); });
    }
    return application.exec();
}
