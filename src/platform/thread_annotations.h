#ifndef FERRULE_PLATFORM_THREAD_ANNOTATIONS_H_
#define FERRULE_PLATFORM_THREAD_ANNOTATIONS_H_

// What clang's thread-safety analysis (-Wthread-safety) checks: which mutex
// guards a member, which a function needs held or takes and gives back.
// Other compilers check nothing and see none of it.
#if defined(__clang__)
#define FERRULE_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define FERRULE_THREAD_ANNOTATION(x)
#endif

#define FERRULE_CAPABILITY(name) FERRULE_THREAD_ANNOTATION(capability(name))
#define FERRULE_SCOPED_CAPABILITY FERRULE_THREAD_ANNOTATION(scoped_lockable)
#define FERRULE_GUARDED_BY(mutex) FERRULE_THREAD_ANNOTATION(guarded_by(mutex))
#define FERRULE_REQUIRES(...) FERRULE_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define FERRULE_EXCLUDES(...) FERRULE_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define FERRULE_ACQUIRE(...) FERRULE_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define FERRULE_RELEASE(...) FERRULE_THREAD_ANNOTATION(release_capability(__VA_ARGS__))

#endif  // FERRULE_PLATFORM_THREAD_ANNOTATIONS_H_
