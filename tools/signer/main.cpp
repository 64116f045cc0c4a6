// zelk-sign: signs the files the exchange server hands out.
//   zelk-sign genkey PRIVATE.pem      makes a key pair; prints the public key, the value of
//                                     the build setting ZELK_UPDATE_PUBLIC_KEY
//   zelk-sign pubkey PRIVATE.pem      prints the public key of a private key
//   zelk-sign manifest PRIVATE.pem KIND IDENTITY FILE
//                                     writes FILE.manifest, the signed manifest of FILE as a
//                                     file of KIND (script, updater or program) with IDENTITY
//                                     (the script number, or the version of the updater or
//                                     the program)
#include "tools/signer/Signer.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

QByteArray readKey(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw tools::signer::SignerError("cannot read " + path.toStdString());
    return file.readAll();
}

std::optional<platform::exchange::UpdateKind> kindOf(const QString &word)
{
    using platform::exchange::UpdateKind;
    if (word == QLatin1String("script"))
        return UpdateKind::Script;
    if (word == QLatin1String("updater"))
        return UpdateKind::Updater;
    if (word == QLatin1String("program"))
        return UpdateKind::Program;
    return std::nullopt;
}

int usage()
{
    std::fprintf(stderr, "usage: zelk-sign genkey|pubkey PRIVATE.pem\n"
                         "       zelk-sign manifest PRIVATE.pem script|updater|program "
                         "NUMBER|VERSION FILE\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2)
        return usage();
    try {
        const QString &verb = args.at(0);
        if (verb == QLatin1String("genkey") && args.size() == 2) {
            const tools::signer::KeyPair pair = tools::signer::generateKeyPair();
            QFile out(args.at(1));
            if (out.exists() || !out.open(QIODevice::WriteOnly) ||
                !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
                out.write(pair.privatePem) != pair.privatePem.size())
                throw tools::signer::SignerError("cannot create " + args.at(1).toStdString());
            std::printf("%s\n", pair.publicKey.constData());
        } else if (verb == QLatin1String("pubkey") && args.size() == 2) {
            std::printf("%s\n", tools::signer::publicKeyOf(readKey(args.at(1))).constData());
        } else if (verb == QLatin1String("manifest") && args.size() == 5) {
            const std::optional<platform::exchange::UpdateKind> kind = kindOf(args.at(2));
            if (!kind)
                return usage();
            tools::signer::writeManifest(args.at(4), *kind, args.at(3), readKey(args.at(1)));
        } else {
            return usage();
        }
    } catch (const tools::signer::SignerError &error) {
        std::fprintf(stderr, "zelk-sign: %s\n", error.what());
        return 1;
    }
    return 0;
}
