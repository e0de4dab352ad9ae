// Stops or restarts a terminal's output, as a terminal that stops reading does: for the terminal end-to-end tests
// of what a program does while its output cannot go out. Usage: TerminalFlow TERMINAL stop|start
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[2], "stop") != 0 && std::strcmp(argv[2], "start") != 0)) {
        std::fprintf(stderr, "Usage: TerminalFlow TERMINAL stop|start\n");
        return 2;
    }
    const int terminal = open(argv[1], O_RDWR | O_NOCTTY);
    if (terminal < 0 || tcflow(terminal, std::strcmp(argv[2], "stop") == 0 ? TCOOFF : TCOON) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    close(terminal);
    return 0;
}
