#!/usr/bin/python3
"""A speech server for the screen reader under test: it takes every message as a synthesiser's
server does and says it at once, silently.

The reader's speech client starts its server itself when none answers on the socket it was given
("autospawn"), as `COMMAND --spawn --communication-method unix_socket --socket-path PATH`;
naming this program in SPEECHD_CMD makes it that server. It answers the commands a client sends
with what a server answers, queues nothing and plays nothing. A real synthesiser takes seconds
per utterance on a busy machine, and while it is behind the reader waits for it: the reader's
own log still writes every utterance, which is all a test reads.

It leaves the foreground once it listens, and ends when its last client has gone (or when none
came within a minute).
"""
import os
import selectors
import socket
import sys

NEWLINE = b"\r\n"


def reply(code, message, data=()):
    lines = [f"{code}-{d}" for d in data] + [f"{code} {message}"]
    return "".join(line + "\r\n" for line in lines).encode()


# GET answers, by what is asked.
SETTINGS = {"RATE": "0", "PITCH": "0", "PITCH_RANGE": "0", "VOLUME": "100", "LANGUAGE": "en",
            "OUTPUT_MODULE": "silent", "VOICE_TYPE": "MALE1", "SYNTHESIS_VOICE": "silent"}


class Client:
    def __init__(self, number):
        self.number = number
        self.buffer = b""
        self.receiving = None  # the lines of a message being received

    def handle(self, line, messages):
        if self.receiving is not None:
            if line != ".":
                self.receiving.append(line)
                return b""
            self.receiving = None
            msg_id = next(messages)
            # Said at once: begun and over, for a client that waits for either.
            return (reply(225, "OK MESSAGE QUEUED", [str(msg_id)])
                    + reply(701, "BEGIN", [str(msg_id), str(self.number)])
                    + reply(702, "END", [str(msg_id), str(self.number)]))
        words = line.split()
        command = words[0].upper() if words else ""
        if command == "SPEAK":
            self.receiving = []
            return reply(230, "OK RECEIVING DATA")
        if command in ("CHAR", "KEY", "SOUND_ICON"):
            msg_id = next(messages)
            return reply(225, "OK MESSAGE QUEUED", [str(msg_id)])
        if command == "HISTORY" and words[1:3] == ["GET", "CLIENT_ID"]:
            return reply(245, "OK CLIENT ID SENT", [str(self.number)])
        if command == "GET":
            what = words[1].upper() if len(words) > 1 else ""
            return reply(251, "OK GET RETURNED", [SETTINGS.get(what, "0")])
        if command == "LIST":
            what = words[1].upper() if len(words) > 1 else ""
            if what == "OUTPUT_MODULES":
                return reply(250, "OK MODULE LIST SENT", ["silent"])
            if what == "SYNTHESIS_VOICES":
                return reply(249, "OK VOICE LIST SENT", ["silent\tnone\tnone"])
            return reply(249, "OK VOICE LIST SENT", ["MALE1"])
        if command == "QUIT":
            return reply(231, "HAPPY HACKING")
        return reply(200, "OK")


def serve(path, ready):
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(path)
    listener.listen()
    ready()
    chooser = selectors.DefaultSelector()
    chooser.register(listener, selectors.EVENT_READ)
    clients = {}
    served = 0
    messages = iter(range(1, 1 << 31))
    while True:
        events = chooser.select(timeout=60 if not clients else None)
        if not events and not clients:
            return  # nobody came, or everybody left a minute ago
        for key, _ in events:
            if key.fileobj is listener:
                connection, _ = listener.accept()
                served += 1
                clients[connection] = Client(served)
                chooser.register(connection, selectors.EVENT_READ)
                continue
            connection = key.fileobj
            client = clients[connection]
            data = connection.recv(65536)
            if not data:
                chooser.unregister(connection)
                connection.close()
                del clients[connection]
                if not clients:
                    return
                continue
            client.buffer += data
            while NEWLINE in client.buffer:
                raw, client.buffer = client.buffer.split(NEWLINE, 1)
                answer = client.handle(raw.decode("utf-8", "replace"), messages)
                if answer:
                    connection.sendall(answer)


def main():
    args = sys.argv[1:]
    path = None
    for i, arg in enumerate(args):
        if arg == "--socket-path" and i + 1 < len(args):
            path = args[i + 1]
    if path is None:
        runtime = os.environ.get("XDG_RUNTIME_DIR", "/tmp")
        path = os.path.join(runtime, "speech-dispatcher", "speechd.sock")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        os.unlink(path)
    ready_read, ready_write = os.pipe()
    if os.fork() > 0:
        # The client waits for this process to end before it connects: end once the server
        # listens.
        os.close(ready_write)
        os.read(ready_read, 1)
        sys.exit(0)
    os.close(ready_read)
    os.setsid()
    # Nothing of the client's pipes is kept: it reads them to their end.
    devnull = os.open(os.devnull, os.O_RDWR)
    for fd in (0, 1, 2):
        os.dup2(devnull, fd)
    try:
        serve(path, lambda: os.write(ready_write, b"x"))
    finally:
        if os.path.exists(path):
            os.unlink(path)


if __name__ == "__main__":
    main()
