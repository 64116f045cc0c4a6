// A block lost with a frame of Qt WebEngine's core library below its allocation, in a process
// that does not run the engine: the engine's leak suppression belongs to the processes that
// run it, so here the block must be reported. Exits 0 when the sanitizer let it pass.
#include <QUrl>
#include <QWebEngineHttpRequest>

#include <cstring>
#include <new>

int main()
{
    // The request's private data is allocated inside the library's constructor; wiping the
    // only pointer to it loses that block.
    alignas(QWebEngineHttpRequest) unsigned char storage[sizeof(QWebEngineHttpRequest)];
    new (storage) QWebEngineHttpRequest(QUrl(QStringLiteral("http://127.0.0.1/")));
    std::memset(storage, 0, sizeof storage);
    return 0;
}
