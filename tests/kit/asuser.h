#pragma once
// Running a part of a test as another user: the effective user and groups
// are that user's while an AsUser lives (root only; the whole process's).

#include <QtGlobal>

#include <grp.h>
#include <unistd.h>

namespace kit
{

// The user "nobody", whose permission bits a test can count on.
inline constexpr uid_t Nobody = 65534;

class AsUser
{
public:
    explicit AsUser(uid_t uid)
    {
        const gid_t groups[1] = {gid_t(uid)};
        m_ok = ::geteuid() == 0 && ::setgroups(1, groups) == 0 && ::setegid(gid_t(uid)) == 0 &&
               ::seteuid(uid) == 0;
    }
    ~AsUser()
    {
        if (::geteuid() == 0 && ::getegid() == 0)
            return;
        const gid_t root[1] = {0};
        if (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(1, root) != 0)
            qFatal("cannot become root again");
    }
    AsUser(const AsUser&) = delete;
    AsUser& operator=(const AsUser&) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
};

} // namespace kit
