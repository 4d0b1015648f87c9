#pragma once
// The application object: names the program for its settings ("Quorvane Animator" /
// "Quorvane"), seeds the random numbers, asks for OpenGL 3.3 core views and runs the main window.

#include <QApplication>

#include <string>

class CApplication : public QApplication {
    Q_OBJECT
public:
    CApplication(int& argc, char** argv);

    // The program: runs the main window until it closes; the exit code. A file named on the
    // command line ("quorvane FILE", as the desktop's file managers start it) is opened as body
    // parts once the window shows, as a recent-file entry opens it.
    static int Main(int argc, char** argv);

    // The file to open from the arguments the toolkit left (argv[0] is the program): the first
    // one, or the one after "--"; empty when there is none.
    static std::string FileArgument(int argc, char** argv);

    // The surface every 3D view asks for; must be set before the first window exists.
    static void SetDefaultSurfaceFormat();
};
