#pragma once
// The application object: names the program for its settings ("Quorvane Animator" /
// "Quorvane"), seeds the random numbers, asks for OpenGL 3.3 core views and runs the main window.

#include <QApplication>

class CApplication : public QApplication {
    Q_OBJECT
public:
    CApplication(int& argc, char** argv);

    // The program: runs the main window until it closes; the exit code. Arguments the toolkit
    // does not take are accepted and, for now, not used.
    static int Main(int argc, char** argv);

    // The surface every 3D view asks for; must be set before the first window exists.
    static void SetDefaultSurfaceFormat();
};
