#include <iostream>

#include "cli/ConvertCli.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return tessaline::cli::RunConvert(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
