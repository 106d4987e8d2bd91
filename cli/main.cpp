/*
 * Sets the message language, then runs the converter on the arguments after the program's name and
 * returns its exit status.
 */
#include <unistd.h>

#include <iostream>

#include "cli/ConvertCli.h"
#include "cli/Messages.h"

int main(int argc, char** argv) {
    tessaline::cli::UseUsersLanguage();
    std::ios::sync_with_stdio(false);
    // The last field says whether standard error is a terminal.
    const tessaline::cli::Console console{std::cin, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1};
    return tessaline::cli::RunConvert(std::vector<std::string>(argv + 1, argv + argc), console);
}
