#version 330 core
// Sprites and skeletons: the image tinted by the modulation colour. Only the vertex alpha counts, so the
// unit quad's corner colours never tint a sprite while a skeleton slot's alpha still fades its part.
in vec2 vTexCoord;
in vec4 vColor;

uniform sampler2D ts_diffuse;
uniform vec4 uModulationColor;

layout(location = 0) out vec4 outColor;

void main()
{
    vec4 texel = texture(ts_diffuse, vTexCoord);
    outColor = texel * uModulationColor * vec4(1.0, 1.0, 1.0, vColor.a);
}
