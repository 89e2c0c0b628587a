#pragma once
// Pictures for a session without the art: each picture the game asks for
// and does not find is written, 64 x 64 like its placeholder and of a colour
// of its own, into a folder searched before the assets. From the next time
// it is asked for it is a texture in the cache, as it would be with the art,
// so that the cache's bounds and texture memory are measured for real.

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class PictureSupply {
public:
    // `folder` ends with "/"; it is emptied.
    explicit PictureSupply(std::string folder);

    // Puts the folder in front of the search paths (after each launch).
    void install() const;
    // A missing-art line of the log; a picture it names is written by the next flush.
    void noteMissing(std::string_view message);
    // Writes the pictures noted since the last flush.
    void flush();
    std::size_t written() const { return written_.size(); }

    // The picture named in a missing-picture line, or empty (not a picture,
    // or a name that is not a plain relative path).
    static std::string pictureNamedIn(std::string_view message);

private:
    std::string folder_;
    std::vector<std::string> pending_;
    std::set<std::string> written_;
};

}  // namespace host
