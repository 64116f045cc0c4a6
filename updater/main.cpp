#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

// Replacing and restarting the main program comes in a later change; for now the program
// checks its one argument.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2 || !QFileInfo(args.at(1)).isFile()) {
        std::fprintf(stderr, "Uso: Update <percorso del programma scaricato>\n");
        return 2;
    }
    return 0;
}
