#version 330 core
// The hit flash (and the corrupted portrait): the picture washed towards white, torn into horizontal bands
// that slip sideways with the noise map, and its red and blue split apart. Only the vertex alpha counts, as in
// the sprite program, so a skeleton slot's fade still shows.
in vec2 vTexCoord;
in vec4 vColor;

uniform sampler2D ts_diffuse;
uniform sampler2D noise_tex;
uniform vec4 uModulationColor;
uniform float GlobalTime;

layout(location = 0) out vec4 outColor;

void main()
{
    float band = floor(vTexCoord.y * 24.0) / 24.0;
    float n = texture(noise_tex, vec2(band, fract(GlobalTime * 3.0))).r;
    float slip = (n - 0.5) * 0.04;
    vec2 uv = vTexCoord + vec2(slip, 0.0);
    vec4 texel = texture(ts_diffuse, uv);
    float red = texture(ts_diffuse, uv + vec2(0.006, 0.0)).r;
    float blue = texture(ts_diffuse, uv - vec2(0.006, 0.0)).b;
    vec3 split = vec3(red, texel.g, blue);
    vec3 flash = mix(split, vec3(1.0), 0.55);
    outColor = vec4(flash, texel.a) * uModulationColor * vec4(1.0, 1.0, 1.0, vColor.a);
}
