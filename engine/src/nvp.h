#pragma once
#include <string>
#include <utility>

namespace TK {

// A name-value pair handed to an archive: the member's name and the address of its value.
template <class T>
class nvp : public std::pair<std::string, T*> {
public:
    nvp(const std::string& name, T* value) : std::pair<std::string, T*>(name, value) {}
    nvp(const char* name, T& value) : std::pair<std::string, T*>(name, &value) {}
    virtual ~nvp() = default;
    nvp(const nvp&) = default;
    nvp& operator=(const nvp&) = default;

    const std::string& name() const { return this->first; }
    T* value() const { return this->second; }
};

template <class T>
nvp<T> make_nvp(const char* name, T& value) {
    return nvp<T>(name, &value);
}

}  // namespace TK
