#!/usr/bin/env python3
"""A bounded FTP server on 127.0.0.1 for the tests.

    ftpserver.py ftp <root> <user> <password>   a real server (pyftpdlib), user and anonymous
    ftpserver.py slow <root> <user> <password>  the same, receiving uploads at 64 KB/s
    ftpserver.py drop                           greets with 421 and closes every connection
    ftpserver.py silent                         accepts and never answers

Prints the chosen port on its first line, then serves until stdin closes or 120 s pass.
"""
import socket
import sys
import threading


def watch_stdin():
    sys.stdin.read()
    import os
    os._exit(0)


def raw(mode):
    srv = socket.socket()
    srv.bind(("127.0.0.1", 0))
    srv.listen(8)
    print(srv.getsockname()[1], flush=True)
    held = []
    while True:
        conn, _ = srv.accept()
        if mode == "drop":
            conn.sendall(b"421 Service not available, closing control connection.\r\n")
            conn.close()
        else:
            held.append(conn)


def ftp(root, user, password, slow):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
    from pyftpdlib.servers import FTPServer
    import logging
    logging.basicConfig(level=logging.CRITICAL)
    auth = DummyAuthorizer()
    auth.add_user(user, password, root, perm="elradfmwMT")
    auth.add_anonymous(root)
    handler = FTPHandler
    handler.authorizer = auth
    handler.banner = "lvtest ready"
    handler.auth_failed_timeout = 0.1
    if slow:
        ThrottledDTPHandler.read_limit = 64 * 1024
        handler.dtp_handler = ThrottledDTPHandler
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever(timeout=0.2)


if __name__ == "__main__":
    threading.Thread(target=watch_stdin, daemon=True).start()
    threading.Timer(120, lambda: __import__("os")._exit(0)).start()
    if sys.argv[1] in ("ftp", "slow"):
        ftp(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[1] == "slow")
    else:
        raw(sys.argv[1])
