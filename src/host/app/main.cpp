// zanto-host: plays the ERP host for the module. It owns the database session,
// loads the module, hands the session over and runs one command.
#include "Commands.h"

#include <QTextStream>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        return runCommand(args, argc, argv, out, err);
    } catch (const std::exception& e) {
        out.flush();
        err << "zanto-host: " << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
}
