/*
 * Prepares the process before QApplication exists, starts the program, then runs its event loop.
 */
#include "app/program.h"

#include <QApplication>

int main(int argc, char **argv)
{
    app::prepareProcess();
    QApplication application(argc, argv);
    app::startProgram(application);
    return application.exec();
}
