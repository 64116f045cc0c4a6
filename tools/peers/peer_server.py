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


def make_server(handler):
    server = Server(("127.0.0.1", 0), handler)
    server.stopping = threading.Event()
    return server


def serve(server, port_file, lifetime):
    temporary = port_file + ".tmp"
    with open(temporary, "w") as out:
        out.write("%d\n" % server.server_address[1])
    os.replace(temporary, port_file)

    threading.Thread(target=server.serve_forever, daemon=True).start()
    server.stopping.wait(lifetime)
    server.stopping.set()
    server.shutdown()
    server.server_close()
    return 0
