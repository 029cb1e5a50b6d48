/*
 * Names and versions the application, then returns what runProgram gives as exit code.
 */
#include "app/programentry.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("Travonel");
    QCoreApplication::setApplicationVersion("1.0.0");
    return zerv::runProgram(app);
}
