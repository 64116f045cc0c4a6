#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

// The installation steps (folders, firewall, file rights) come in a later change; for now the
// program checks its one argument and says what it would be given.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2 || !QFileInfo(args.at(1)).isFile()) {
        std::fprintf(stderr, "Uso: Allestor <percorso completo del programma Zelk>\n");
        return 2;
    }
    return 0;
}
