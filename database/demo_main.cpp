// Prepares a demo program folder: check-demo DIR
#include "database/Provision.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    // Qt counts the program's own name as the first argument, so 2 means exactly one DIR; wrong
    // use returns 2 and a db::Error returns 1.
    if (app.arguments().size() != 2) {
        err << "usage: check-demo DIR\n";
        return 2;
    }
    try {
        database::prepareDemoFolder(app.arguments().at(1));
    } catch (const db::Error& e) {
        err << "check-demo: " << e.Description << " (" << e.Number << ")\n";
        return 1;
    }
    return 0;
}
