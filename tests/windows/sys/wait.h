// system()'s status on Windows is the command's exit code itself.
#ifndef RYN_TESTS_WINDOWS_SYS_WAIT_H
#define RYN_TESTS_WINDOWS_SYS_WAIT_H
#define WIFEXITED(status) ((status) != -1)
#define WEXITSTATUS(status) (status)
#endif
