"""What the fake peers under tools/peers share: a threaded TCP server on 127.0.0.1, on a port
the system chooses, announced through a file written in one step (the test reads it when it
appears), that stops by itself after its lifetime or when a handler sets server.stopping.

Standard library only."""

import os
import socketserver
import threading


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def write_atomically(path, text):
    """Writes the file under a temporary name and renames it: a reader never sees half."""
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(temporary, path)


def announce_port(port_file, port):
    write_atomically(port_file, "%d\n" % port)


def make_server(handler):
    server = Server(("127.0.0.1", 0), handler)
    server.stopping = threading.Event()
    return server


def serve(server, port_file, lifetime):
    announce_port(port_file, server.server_address[1])

    threading.Thread(target=server.serve_forever, daemon=True).start()
    server.stopping.wait(lifetime)
    server.stopping.set()
    server.shutdown()
    server.server_close()
    return 0
