#pragma once
// What a serial's file name says of the book: its title and author ("제목 1-250화 완결 - 작가.txt",
// "[작가] 제목.txt", "제목(작가).txt", "제목_작가.txt"), and of one file of a serial: its episode.

#include <string>
#include <string_view>

namespace tessaline::books {

// A file's name (its bytes, without the folder) as a book reads it: UTF-8 as it is, a CP949 name
// decoded, without the mark a list of files shows after such a name.
std::string BookNameOf(std::string_view fileName);

struct TitleAndAuthor {
    std::string Title; // never empty
    std::string Author; // empty when the name does not say
};

// `fileName`: the file's name (UTF-8), without its folder; its extension is dropped.
TitleAndAuthor TitleAndAuthorOf(std::string_view fileName);

// The episode part of one file's name ("소설 12화.txt" -> "12화", "EP.3 만남.txt" -> "EP.3 만남"):
// from its last number with what marks it as an episode to the end; the name without its
// extension when it holds no number.
std::string EpisodeOf(std::string_view fileName);

} // namespace tessaline::books
